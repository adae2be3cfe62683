# The Debian package of the build (cpack -G DEB): what `cmake --install`
# installs, under /usr, plus what Debian asks of a package: the copyright
# file, a changelog, compressed manual pages, stripped programs and the
# dependencies that dpkg-shlibdeps finds in the programs' libraries.

# cpack (and the install target) takes the build as it stands, as
# `cmake --install` does: it does not first bring every target of the tree up
# to date, a make that takes seconds even when nothing is out of date, and
# that the package's test would otherwise run beside the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TIPSTREAM_PACKAGE_MAINTAINER "Tipstream maintainers <maintainers@tipstream.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tipstream)
set(CPACK_PACKAGE_VENDOR "Tipstream")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "computing tips of the early nineties, with a text-mode reader")
# Lines of the extended description, each within 80 columns as Debian asks.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Tipstream Volume 6 is a collection of 59 computing tips of the early"
       "nineties: DOS 5 and 6, Lotus 1-2-3, utilities, Windows 3.1, WordPerfect"
       "and Word for Windows, and a few more."
       ""
       "tsview reads them in a full-screen text-mode window with menus, windows,"
       "find and print, and lists, shows and searches them from the shell. The"
       "console tools killtree and drvready belong to tips of the collection.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIPSTREAM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's own files go into the staged tree only, so that `cmake --install`
# stays as it is.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.in
               ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_TIPSTREAM_COPYRIGHT ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright)
set(CPACK_TIPSTREAM_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
set(CPACK_TIPSTREAM_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/TipstreamDebianFiles.cmake)

include(CPack)
