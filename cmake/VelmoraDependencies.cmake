# Every outside library the studio calls, found once for the whole tree.
# Folders link the imported targets below; none calls find_package itself.
include_guard(GLOBAL)

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

find_package(Qt5 5.15 REQUIRED COMPONENTS
  Core Gui Widgets Network Svg Xml SerialPort OpenGL Concurrent LinguistTools)
find_package(Qt5 5.15 QUIET OPTIONAL_COMPONENTS WebEngineWidgets WebSockets Test DBus)

find_package(OpenCV 4 REQUIRED COMPONENTS
  core imgproc imgcodecs calib3d features2d photo video videoio highgui aruco)
find_package(Eigen3 REQUIRED NO_MODULE)
find_package(nlohmann_json REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(glm REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenCL REQUIRED)

pkg_check_modules(CRYPTOPP REQUIRED IMPORTED_TARGET libcrypto++)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(QUAZIP REQUIRED IMPORTED_TARGET quazip)
pkg_check_modules(LZO2 REQUIRED IMPORTED_TARGET lzo2)
pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET libexif)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
pkg_check_modules(MEDIAINFO QUIET IMPORTED_TARGET libmediainfo)

# OpenCV's targets are plain library names; group them for readability.
add_library(velmora_opencv_core INTERFACE)
target_link_libraries(velmora_opencv_core INTERFACE opencv_core opencv_imgproc)
target_include_directories(velmora_opencv_core SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})

if(VELMORA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
# An outside OBJ reader that checks the mesh writers and races the mesh
# reader; never linked into the program.
if(VELMORA_BUILD_TESTS OR VELMORA_BUILD_BENCH)
  find_package(tinyobjloader REQUIRED)
endif()
# Assimp races the mesh readers in their benchmark; never linked into the
# program.
if(VELMORA_BUILD_BENCH)
  find_package(assimp REQUIRED)
endif()
# Open3D's ray casting checks and races the simulated depth camera's
# renderer; never linked into the program.
if(VELMORA_BUILD_TESTS OR VELMORA_BUILD_BENCH)
  find_package(Open3D QUIET)
endif()
# Embree (the ray-casting library under Open3D) casts the same rays directly:
# Debian's Open3D 0.16 never sets Embree's ray mask, so its CastRays misses
# everything against Debian's Embree.
if(VELMORA_BUILD_TESTS OR VELMORA_BUILD_BENCH)
  find_package(embree 3 QUIET)
endif()
# The vertex-cache optimiser the locality reordering is measured against.
if(VELMORA_BUILD_BENCH)
  find_package(meshoptimizer REQUIRED)
endif()
