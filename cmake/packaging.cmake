# The Debian package of the desktop game: `cpack` in a build tree (./dev package) makes
# glimmerfete_VERSION_ARCH.deb from what `cmake --install` puts in place under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerfete)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tallowpine")
set(CPACK_PACKAGE_CONTACT "Tallowpine <games@tallowpine.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "birthday party touch game for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Eleven party activities made of pictures a child drags, taps and rubs: a cake, a pizza,\n\
popcorn, party food, a movie night, dressing up, face painting, a photo booth, a party\n\
dress, tidying the house and a visit to the dentist. No score, no timer, no failure,\n\
no advertisements and no purchases.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The libraries the binary links (SDL2 and friends) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# name_version_arch.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# Only the game itself: no test, bench or library development files.
set(CPACK_STRIP_FILES ON)
include(CPack)
