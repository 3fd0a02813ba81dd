# `cpack -G DEB` in a build directory makes murvane_VERSION_ARCH.deb; dpkg-shlibdeps works out
# the Debian dependencies from the installed programs.
set(MURVANE_MAINTAINER "Murvane developers <maintainers@murvane.org>"
    CACHE STRING "The Debian package's Maintainer field")

set(CPACK_PACKAGE_NAME murvane)
set(CPACK_PACKAGE_VENDOR "Murvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find duplicate music files and remove the surplus copies")
set(CPACK_PACKAGE_DESCRIPTION
    "Murvane searches a directory tree for MP3 files, compared by their ID3
tags, and WMA files, compared by their ASF headers, and lists the songs it
finds more than once: by title, artist, file name, size or MD5 checksum.
The surplus copies are deleted or moved into a directory of their own.
.
The package holds the window program murvane and murvane-cli, which runs
the same search from scripts and prints JSON.")
set(CPACK_PACKAGE_CONTACT "${MURVANE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MURVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://murvane.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialog texts (buttons of message boxes) in Chinese, loaded when present.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Debian's own packages: owned by root, modes 0755/0644 whatever the build tree's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
