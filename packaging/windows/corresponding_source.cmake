# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

# The corresponding source of the Windows packages, written beside them:
#   emtest-VERSION-source.tar.xz   our source at the commit built (git archive)
#   qt6-base_*.dsc, .orig.tar.xz, .debian.tar.xz
#                                  Debian's source package of the toolkit
#   *.patch                        our patches to it, applied after Debian's
#   README-source.txt              how they were built
# Run by the windows_source target with -D SOURCE_DIR PACKAGES VERSION GIT XZ
# QT_PREFIX QT_SOURCE_PACKAGE QT_OWN_PATCHES README_TEMPLATE STAMP (where the
# commit the archive holds is noted).

file(MAKE_DIRECTORY ${PACKAGES})

# Ours: the commit that is checked out. The archive is made again only when
# that changes; a tree with changes not committed is not what it holds.
set(archive ${PACKAGES}/emtest-${VERSION}-source.tar.xz)
set(EMTEST_COMMIT "")
set(EMTEST_TREE_NOTE "")
if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse HEAD
        OUTPUT_VARIABLE EMTEST_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE not_git ERROR_QUIET)
endif()
if(NOT GIT OR not_git)
    message(WARNING "${SOURCE_DIR} is not a git checkout (or git is missing): "
                    "emtest-${VERSION}-source.tar.xz is not made; ship the source this was built from with the packages")
    # A source archive made by git archive knows its commit.
    execute_process(COMMAND sh ${SOURCE_DIR}/tools/source_commit.sh ${SOURCE_DIR}
        OUTPUT_VARIABLE EMTEST_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_commit)
    if(no_commit)
        set(EMTEST_COMMIT "unknown (not built from a git checkout)")
    else()
        string(REGEX REPLACE " .*" "" EMTEST_COMMIT "${EMTEST_COMMIT}")
    endif()
    file(REMOVE ${archive} ${STAMP})
else()
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(changes)
        message(WARNING "The source tree has changes that are not committed: "
                        "emtest-${VERSION}-source.tar.xz holds commit ${EMTEST_COMMIT}, not what was built")
        set(EMTEST_TREE_NOTE "\n    The tree built had changes not committed, which the archive does not hold.")
    endif()
    set(made "")
    if(EXISTS ${STAMP})
        file(READ ${STAMP} made)
    endif()
    if(NOT EXISTS ${archive} OR NOT made STREQUAL EMTEST_COMMIT)
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} archive --format=tar --prefix=emtest-${VERSION}/ HEAD
                        COMMAND ${XZ} -T1 -c
                        OUTPUT_FILE ${archive}.partial RESULTS_VARIABLE results)
        if(NOT results STREQUAL "0;0")
            file(REMOVE ${archive}.partial)
            message(FATAL_ERROR "git archive | xz failed (${results})")
        endif()
        file(RENAME ${archive}.partial ${archive})
        file(WRITE ${STAMP} "${EMTEST_COMMIT}")
    endif()
endif()

# The toolkit's: the files themselves, as the build used them.
set(QT_SOURCE_FILES "")
foreach(file IN LISTS QT_SOURCE_PACKAGE QT_OWN_PATCHES)
    get_filename_component(name ${file} NAME)
    file(COPY_FILE ${file} ${PACKAGES}/${name} ONLY_IF_DIFFERENT)
endforeach()
foreach(file IN LISTS QT_SOURCE_PACKAGE)
    get_filename_component(name ${file} NAME)
    string(APPEND QT_SOURCE_FILES "${name}\n")
endforeach()
string(STRIP "${QT_SOURCE_FILES}" QT_SOURCE_FILES)
set(QT_OWN_PATCH_NOTE " none.")
if(QT_OWN_PATCHES)
    set(QT_OWN_PATCH_NOTE " patch -p1 with each, in this order\n    (from tools/qt/patches/common/, then tools/qt/patches/windows/):")
    foreach(file IN LISTS QT_OWN_PATCHES)
        get_filename_component(name ${file} NAME)
        string(APPEND QT_OWN_PATCH_NOTE "\n        ${name}")
    endforeach()
endif()
file(STRINGS ${QT_PREFIX}/debian-patches.txt debian_patches)
list(JOIN debian_patches "\n        " QT_DEBIAN_PATCHES)
execute_process(COMMAND dpkg-query -W -f=\${Version} g++-mingw-w64-x86-64-posix
    OUTPUT_VARIABLE MINGW_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
# The packages whose versions shape the files' bytes: the compiler, linker and
# C runtime, the host toolkit's code generators (rcc, moc), the installer
# maker, and the makers of the .zip (Python and its zlib) and of the source
# archive (git and xz).
execute_process(COMMAND dpkg-query -W "-f=\${Package} \${Version}\n"
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev qt6-base-dev nsis
        python3 zlib1g git xz-utils cmake ninja-build
    OUTPUT_VARIABLE BUILD_PACKAGES OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" "\n    " BUILD_PACKAGES "${BUILD_PACKAGES}")
configure_file(${README_TEMPLATE} ${PACKAGES}/README-source.txt @ONLY NEWLINE_STYLE CRLF)
