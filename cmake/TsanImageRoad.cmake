# The image road (the picture decoders and what they link) and the CPU
# executor, built for a ThreadSanitizer project under tests/ as the
# library image_road_tsan. Included after TsanProject.cmake.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
find_package(ZLIB REQUIRED)

set(files ${root}/src/files)
add_library(image_road_tsan STATIC
  ${files}/IQAreaScaler.cpp ${files}/IQColorProfile.cpp ${files}/IQCommon.cpp ${files}/IQExif.cpp ${files}/IQHeifDecoder.cpp ${files}/IQImageDecoders.cpp ${files}/IQImageIO.cpp
  ${files}/IQImageLimits.cpp ${files}/IQImageStructure.cpp ${files}/IQJpegDecoder.cpp ${files}/IQMath.cpp
  ${files}/IQPngRowDecoder.cpp ${files}/IQPngWriter.cpp ${files}/IQTiffRowDecoder.cpp ${files}/WholeWrite.cpp
  ${root}/src/rawplugin/RawIOHandler.cpp ${root}/src/rawplugin/RawImage.cpp
  ${root}/src/platform/MacOSIO.cpp
  ${root}/src/concurrency/CpuExecutor.cpp)
target_include_directories(image_road_tsan PUBLIC ${root}/src)
target_link_libraries(image_road_tsan PUBLIC Qt6::Core Qt6::Gui JPEG::JPEG PNG::PNG TIFF::TIFF PkgConfig::LIBRAW PkgConfig::LCMS2 PkgConfig::LIBHEIF ZLIB::ZLIB)
