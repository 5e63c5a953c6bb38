# A Debian package of what `cmake --install` puts in place:
#
#   bash scripts/package.sh    (or, once built: cd build && cpack)
#
# dpkg-shlibdeps works out the libraries the program links; the packages named below are what it
# loads or draws with at run time, which no link shows.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrovas)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "estimate the wave error of a telescope mirror from its Ronchigram")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Gives quick, rough estimates of the wave error of a telescope mirror, or of
another optic under test, from readings taken by eye off a Ronchigram: a
turned edge, overall spherical aberration, or a small isolated hill or hollow.
Every entry has an illustrated help screen.")
# No person is named as maintainer: the field holds a role and its address (CMakeLists.txt), as
# the changelog's trailer does (desktop/changelog.in).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KESTROVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font that stands in for the screens' own. (The X11 platform plugin comes with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Packed relative relocations (CMakeLists.txt) need the loader of glibc 2.36. dpkg-shlibdeps goes
# by the symbols a program uses, and none of them says so.
if(KESTROVA_PACKED_RELOCATIONS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.36)")
endif()
# The Wayland platform plugin, for a Wayland session without X11, and the readers of TIFF and
# WebP photographs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
