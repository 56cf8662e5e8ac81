# SPDX-License-Identifier: GPL-3.0-or-later
# Project-wide compiler settings: strict warnings for our own code, sanitizers on request.
# Third-party headers come in through imported targets, whose include folders are
# system folders (-isystem), so their warnings do not count; QScintilla's folder is added
# SYSTEM in src/CMakeLists.txt.
add_library(kestrel_warnings INTERFACE)
target_compile_options(kestrel_warnings INTERFACE -Wall -Wextra -Wpedantic)
# Qt deprecations: APIs deprecated before 6.0 are compiled out, and every later deprecation
# up to the Qt we build with warns (an error with -Werror). Qt 6.4 reads the *_BEFORE /
# *_WARNINGS_SINCE names; Qt 6.5 and later read the *_UP_TO names. Without an explicit
# QT_DEPRECATED_WARNINGS_SINCE, Qt 6.4 would take it from QT_DISABLE_DEPRECATED_BEFORE and
# stay silent about everything deprecated in 6.1 to 6.4.
target_compile_definitions(kestrel_warnings INTERFACE
  QT_DISABLE_DEPRECATED_BEFORE=0x060000 QT_DEPRECATED_WARNINGS_SINCE=0x060400
  QT_DISABLE_DEPRECATED_UP_TO=0x060000 QT_WARN_DEPRECATED_UP_TO=0x060400
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(KESTREL_WERROR)
  target_compile_options(kestrel_warnings INTERFACE -Werror)
endif()

# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build (our code, moc output,
# tests). -fno-sanitize-recover makes every UBSan finding fatal, like ASan's.
if(KESTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
