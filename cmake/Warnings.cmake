# Project-wide compiler settings: strict warnings for our own code, sanitizers on request.
# Third-party headers come in through imported targets, whose include folders are
# system folders, so their warnings do not count.
add_library(kestrel_warnings INTERFACE)
target_compile_options(kestrel_warnings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(kestrel_warnings INTERFACE
  QT_WARN_DEPRECATED_UP_TO=0x060400 QT_DISABLE_DEPRECATED_UP_TO=0x060000
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(KESTREL_WERROR)
  target_compile_options(kestrel_warnings INTERFACE -Werror)
endif()

if(KESTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
