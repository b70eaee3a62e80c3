# Builds the third-party libraries for Windows from Debian's sources, as static libraries.
# Arguments: the architecture and the folder to install into. zlib comes ready-made from libz-mingw-w64-dev.
source "$(dirname "$0")/../lib/common.sh"
source "$ROOT/scripts/lib/sources.sh"

arch=$1 prefix=$2 host=$1-w64-mingw32
export CFLAGS='-O2 -msse2 -mfpmath=sse -mstackrealign'
export CXXFLAGS=$CFLAGS MAKEFLAGS=-j$(nproc) PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

with_cmake() {
  say "  $1"
  quietly cmake -S "$1" -B "$1.build" -G Ninja --toolchain "$ROOT/cmake/mingw.cmake" -DKEST_ARCH="$arch" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_{C,CXX}_FLAGS_RELEASE=-DNDEBUG -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR:PATH=lib -DCMAKE_FIND_ROOT_PATH="$prefix" "${@:2}"
  quietly cmake --build "$1.build" --target install
}

# with_configure PACKAGE 'FOLDERS TO INSTALL' [OPTION...]
with_configure() (
  say "  $1"
  cd "$1"
  quietly autoreconf -fi $([[ -d m4 ]] && echo -I m4)
  quietly ./configure --host="$host" --prefix="$prefix" --disable-shared --disable-doc CC="$host-gcc-posix" "${@:3}"
  for folder in $2; do quietly make -C "$folder" install; done
)

# Bullet's own build insists on OpenGL, but each of its libraries also comes as a single file.
bullet() (
  say "  bullet"
  cd bullet/src
  printf '%s\n' LinearMath BulletCollision BulletDynamics |
    xargs -P 3 -I {} sh -c "$host-g++-posix $CXXFLAGS -w -I. -c bt{}All.cpp && $host-ar rcs '$prefix/lib/lib{}.a' bt{}All.o"
  mkdir -p "$prefix/include/bullet"
  find . -name '*.h' -exec cp --parents -t "$prefix/include/bullet" {} +
)

shipped=(libpng1.6 libjpeg-turbo tiff libogg libvorbis libtheora opus opusfile bullet)
fetch_sources bookworm "${shipped[@]}" googletest benchmark

with_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
with_cmake libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
with_cmake tiff -Dtiff-{tools,tests,contrib,docs}=OFF -Dcxx=OFF
with_cmake libogg -DINSTALL_DOCS=OFF
with_cmake libvorbis
with_configure libtheora 'lib include' --disable-{examples,spec,oggtest,vorbistest,sdltest,encode,asm}
with_configure opus . --disable-{extra-programs,stack-protector,hardening} CPPFLAGS=-D_FORTIFY_SOURCE=0
with_configure opusfile . --disable-{http,examples}
bullet
with_cmake googletest
with_cmake benchmark -DBENCHMARK_ENABLE_{TESTING,WERROR}=OFF -DHAVE_STD_REGEX=1 -DHAVE_STEADY_CLOCK=1 \
  -DCMAKE_DISABLE_FIND_PACKAGE_Git=ON -DGIT_VERSION=0.0.0

mkdir -p "$prefix/licences"
for package in "${shipped[@]}"; do cp "$package/debian/copyright" "$prefix/licences/$package.txt"; done
rm -rf "$prefix"/{bin,share}
