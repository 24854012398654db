# The Debian package (cpack -G DEB in the build folder): the Linux install under /usr, with the
# shared-library dependencies found by dpkg-shlibdeps, stripped of its symbols (the programs are
# built hardened: cmake/Hardening.cmake).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KELVORA_MAINTAINER})
# One package per install component: kelvora (the program, its data and documentation) and, where
# the Python module is built, python3-kelvora (the module, which reads the data of kelvora).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE kelvora)
set(CPACK_COMPONENTS_ALL kelvora)
set(CPACK_DEBIAN_KELVORA_PACKAGE_NAME kelvora)
set(CPACK_DEBIAN_KELVORA_DESCRIPTION
    "Japanese postal code lookup by place name, code or address
Type a postal code or a place name; Kelvora lists every record of Japan
Post's data that contains it, and the line you pick puts the code,
optionally with the postal mark and the address, on the clipboard. Another
program can start it with its window title and get the picked code back.
.
Place names written in kanji are found by the kanji as written; names
written in kana are found in katakana, hiragana or half-width kana alike.
Readings of kanji names are found only by the command-line program
(kelvora-cli search --reading), and only where the data holds them.
.
The command-line program also finds the postal code of full addresses as
people write them (kelvora-cli lookup --by address), and adds postal codes
to a customer list saved from a spreadsheet (CSV in Shift_JIS or UTF-8):
each row keeps its cells and gets the code, the matched address, how far
it matched, the candidates and the reason where no code is given, and a
check of the code the list already holds (kelvora-cli lookup --column).
.
The package holds the window (Qt 6), the command-line program kelvora-cli,
Japan Post's postal data, and the protocol for calling programs with a
sample caller's source.")
if(TARGET kelvora_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-kelvora)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for this Python's ABI, and reads kelvora's data file of the same version.
  set(python ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR})
  math(EXPR python_next "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "kelvora (= ${PROJECT_VERSION}), python3 (>= ${python}~), \
python3 (<< ${Python_VERSION_MAJOR}.${python_next})")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "Japanese postal codes from Python: address to code, code to address
The module kelvora answers in-process with Kelvora's address matcher: a
free-form Japanese address gives its postal code, or the candidates and the
reason where the address does not decide. A postal code gives its records,
and a keyword the records that contain it, with prefecture, city, town,
their readings and the office's name as fields.
.
It reads the postal data of the package kelvora.")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELVORA_PROJECT_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs Qt's X11 platform plugin, which Qt's libraries only recommend.
set(CPACK_DEBIAN_KELVORA_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_KELVORA_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
