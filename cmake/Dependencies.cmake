# Every third-party library the project links, found once here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
find_package(GTest REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)

pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
# libzip's own CMake config on this Debian release points at a missing binary.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(POPPLER_CPP IMPORTED_TARGET poppler-cpp)
pkg_check_modules(TESSERACT IMPORTED_TARGET tesseract)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO IMPORTED_TARGET pangocairo)
pkg_check_modules(ZLIB IMPORTED_TARGET zlib)
# Resolves captured stack frames to file, line and function (under backward-cpp).
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET libdw)

find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp)
find_path(HTTPLIB_INCLUDE_DIR httplib.h)

# OpenCV ships no config file when only the three module packages are installed.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
find_library(OPENCV_CORE_LIB opencv_core)
find_library(OPENCV_IMGPROC_LIB opencv_imgproc)
find_library(OPENCV_IMGCODECS_LIB opencv_imgcodecs)
if(OPENCV_INCLUDE_DIR AND OPENCV_CORE_LIB)
  add_library(cw_opencv INTERFACE)
  target_include_directories(cw_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
  target_link_libraries(cw_opencv INTERFACE ${OPENCV_IMGPROC_LIB} ${OPENCV_CORE_LIB})
  # OpenCV's codecs pull in GDAL, GDCM and a hundred more libraries at start-up: the
  # program decodes with libjpeg and libpng itself, and only the test kit encodes with them.
  add_library(cw_opencv_codecs INTERFACE)
  target_link_libraries(cw_opencv_codecs INTERFACE ${OPENCV_IMGCODECS_LIB} cw_opencv)
endif()

find_path(CLIPPER_INCLUDE_DIR polyclipping/clipper.hpp)
find_library(CLIPPER_LIB polyclipping)

# ONNX Runtime and the OCR models come from the installer's fetched folder.
set(CW_THIRD_PARTY_DIR ${CMAKE_SOURCE_DIR}/third_party CACHE PATH "Fetched dependencies")
set(CW_ONNXRUNTIME_DIR ${CW_THIRD_PARTY_DIR}/onnxruntime)
if(EXISTS ${CW_ONNXRUNTIME_DIR}/lib/libonnxruntime.so)
  add_library(cw_onnxruntime SHARED IMPORTED)
  set_target_properties(cw_onnxruntime PROPERTIES
    IMPORTED_LOCATION ${CW_ONNXRUNTIME_DIR}/lib/libonnxruntime.so
    IMPORTED_NO_SONAME TRUE
    INTERFACE_INCLUDE_DIRECTORIES ${CW_ONNXRUNTIME_DIR}/include)
endif()
set(CW_MODELS_DIR ${CW_THIRD_PARTY_DIR}/models)
# The second engine's pinned English model (Debian's stays the fallback).
set(CW_TESSDATA_DIR ${CW_THIRD_PARTY_DIR}/tessdata)

# Photo intake decodes with the format libraries themselves: they report a cut-off
# file as an error and keep grey, alpha and 16-bit pixels as they are.
pkg_check_modules(LIBJPEG IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBPNG IMPORTED_TARGET libpng)
pkg_check_modules(LIBEXIF IMPORTED_TARGET libexif)
pkg_check_modules(GMIME IMPORTED_TARGET gmime-3.0)
