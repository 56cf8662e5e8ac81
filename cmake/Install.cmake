# Installing and packaging: the program, its desktop entry, icon and AppStream metainfo
# (`cmake --install`), and a Debian package (`cpack -G DEB`) whose dependencies come from the
# linked libraries plus the Qt SQL drivers and platform plugins the program loads at run time.
include(GNUInstallDirs)

set(KESTREL_APP_ID io.github.kestrel_db.Kestrel)
set(KESTREL_RELEASE_DATE 2026-12-13)
set(KESTREL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

configure_file(${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KESTREL_PACKAGING_DIR}/${KESTREL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KESTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VENDOR "The Kestrel developers")
set(CPACK_PACKAGE_CONTACT "The Kestrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop database manager for MySQL/MariaDB, MS SQL Server, SQLite and Firebird")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/kestrel-db/kestrel)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kestrel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so no linked library names them: the SQL drivers of the four engines
# and the platform plug-ins that draw the window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-mysql, libqt6sql6-odbc, libqt6sql6-ibase, qt6-qpa-plugins")
# MS SQL Server through ODBC needs FreeTDS; backups need the dump tool; the statistics page
# draws with the Chart.js copy of libjs-chart.js.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, mariadb-client, libjs-chart.js")
include(CPack)
