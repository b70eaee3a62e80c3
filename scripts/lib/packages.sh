# Every Debian 12 package that the scripts install.

BUILD_PACKAGES=(
  g++ make cmake ninja-build ccache git python3 clang-format-19
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
  # For building the third-party sources.
  dpkg-dev debian-archive-keyring autoconf automake libtool pkg-config bison flex nasm
  # The same libraries for the native build.
  zlib1g-dev libpng-dev libjpeg-dev libtiff-dev libogg-dev libvorbis-dev libtheora-dev libopus-dev libopusfile-dev
  libbullet-dev libgtest-dev libgmock-dev libbenchmark-dev
)

DESKTOP_PACKAGES=(
  wine wine64 xvfb xauth openbox xdotool x11-apps libgl1 libgl1-mesa-dri libglx-mesa0
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-vlgothic ffmpeg imagemagick openssl
)

# Wine's 32-bit side, for the 32-bit program, with the i386 halves of what its graphics, sound and media use: OpenGL,
# under Direct3D, and the X extensions that its display driver loads when it finds them (the 64-bit ones come along
# with the desktop's packages).
WINE32_PACKAGES=(
  wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 libpulse0:i386
  libxcursor1:i386 libxi6:i386 libxrandr2:i386 libxinerama1:i386 libxcomposite1:i386
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 gstreamer1.0-libav:i386
)

# What the benchmarks are measured against.
PEER_PACKAGES=(libpixman-1-dev libswscale-dev liblua5.4-dev)

CLANG_PACKAGES=(clang-19 libclang-rt-19-dev clang-tidy-19)
