# The Debian package (scripts/package): everything `cmake --install` places, under /usr.
# Library dependencies come from dpkg-shlibdeps; what the programs load at run time without
# linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CRV_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workplace health and safety records")
set(CPACK_PACKAGE_DESCRIPTION [[
Corvane keeps an organisation's health and safety records in one Firebird
database: its structure and people with their skills, risk assessments,
accident reports with the statutory report forms, first aid, cases of
disease, display screen equipment assessments, the equipment register with
its tests, and the actions raised against all of them. It shows what is
outstanding, prints reports and creates records step by step through wizards.

One user works on a database file through the embedded engine; many share
one through a Firebird server.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmora Corvane team <corvane@velmora.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Directories 0755 and files 0644 or 0755 whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The embedded engine that fbclient loads for local mode, Qt's platform plugins, and the fonts
# the reports are laid out with (metric-compatible with Arial).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, fonts-liberation2, fonts-wine")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
