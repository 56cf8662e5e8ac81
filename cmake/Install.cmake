# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging: the program, its desktop entry, icon and AppStream metainfo
# (`cmake --install`), and a Debian package (`cpack -G DEB`) whose dependencies come from the
# linked libraries plus the Qt SQL drivers and platform plugins the program loads at run time.
include(GNUInstallDirs)

set(KESTREL_APP_ID io.github.kestrel_db.Kestrel)
set(KESTREL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KESTREL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kestrel)

configure_file(${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KESTREL_PACKAGING_DIR}/copyright DESTINATION ${KESTREL_DOC_DIR})

# The changelog of the release, compressed without a time stamp so the same sources give the
# same package.
execute_process(COMMAND date -u -R -d ${KESTREL_RELEASE_DATE} OUTPUT_VARIABLE KESTREL_CHANGELOG_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${KESTREL_PACKAGING_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog VERBATIM)

# The manual page, made from the program's own --help and --version (help2man) with the
# sections --help has no place for, so the two never differ.
find_program(KESTREL_HELP2MAN help2man)
set(KESTREL_DOC_OUTPUTS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
if(KESTREL_HELP2MAN)
  set(KESTREL_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/kestrel.1)
  add_custom_command(OUTPUT ${KESTREL_MAN_PAGE}.gz
                     COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                             ${KESTREL_HELP2MAN} --no-info --section=1 --source=Kestrel --version-string=${PROJECT_VERSION}
                             "--name=desktop database manager"
                             --include=${KESTREL_PACKAGING_DIR}/kestrel.h2m --output=${KESTREL_MAN_PAGE} $<TARGET_FILE:kestrel>
                     COMMAND gzip -9nf ${KESTREL_MAN_PAGE}
                     DEPENDS kestrel ${KESTREL_PACKAGING_DIR}/kestrel.h2m VERBATIM)
  list(APPEND KESTREL_DOC_OUTPUTS ${KESTREL_MAN_PAGE}.gz)
  install(FILES ${KESTREL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: no manual page is made")
endif()
add_custom_target(kestrel_docs ALL DEPENDS ${KESTREL_DOC_OUTPUTS})
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${KESTREL_DOC_DIR})

set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "The Kestrel developers")
# The project's own address, not a person's.
set(CPACK_PACKAGE_CONTACT "Kestrel developers <kestrel-db@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop database manager for MySQL/MariaDB, MS SQL, SQLite, Firebird")
# The extended description, below the summary; CPack indents its lines and marks the empty
# one as the paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrel keeps a list of database connections (MySQL/MariaDB, MS SQL Server,
SQLite files, Firebird) and works with the selected one in a single window:
browse the schema, view and edit table data, write and run SQL in query tabs,
and change the schema through generated statements shown before they run.

It also backs up and restores tables, compares databases, charts and monitors
tables, and can ask an AI assistant about the open database.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kestrel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so no linked library names them: the SQL drivers of the five engines
# and the platform plug-ins that draw the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-mysql, libqt6sql6-odbc, libqt6sql6-ibase, libqt6sql6-psql, qt6-qpa-plugins")
# MS SQL Server through ODBC needs FreeTDS; backups need the dump tools (MariaDB's, and
# PostgreSQL's pg_dump and pg_restore); the statistics page draws with the Chart.js copy of
# libjs-chart.js.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, mariadb-client, postgresql-client, libjs-chart.js")
include(CPack)
