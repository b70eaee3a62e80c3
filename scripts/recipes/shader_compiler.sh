# Builds vkd3d-shader, the HLSL compiler behind tools/shader_compiler, from the copy in Debian 13's Wine sources.
# Wine 8's own compiler is too incomplete. It runs at build time only; nothing of it is linked into the game.
# Arguments: the architecture and the folder to install into.
source "$(dirname "$0")/../lib/common.sh"
source "$ROOT/scripts/lib/sources.sh"

prefix=$2 host=$1-w64-mingw32
fetch_sources trixie wine

vkd3d=$PWD/wine/libs/vkd3d
mkdir -p objects/wine "$prefix"/{lib,include}
cp wine/include/wine/{list,rbtree}.h objects/wine/
cd objects
for grammar in hlsl preproc; do
  quietly bison -d -o $grammar.tab.c "$vkd3d/libs/vkd3d-shader/$grammar.y"
  quietly flex -o $grammar.yy.c "$vkd3d/libs/vkd3d-shader/$grammar.l"
done
echo 'const char *const vkd3d_dbg_env_name = "VKD3D_SHADER_DEBUG";' >debug_name.c

printf '%s\0' ./*.c "$vkd3d"/libs/vkd3d-shader/*.c "$vkd3d"/libs/vkd3d-common/{debug,memory,error}.c |
  xargs -0 -n 1 -P "$(nproc)" "$host-gcc-posix" -c -O2 -w -DLIBVKD3D_SHADER_SOURCE -DCONST_VTABLE -DCOBJMACROS \
    -include d3dx9shader.h -I. -I"$vkd3d" -I"$vkd3d/include" -I"$vkd3d/include/private" -I"$vkd3d/libs/vkd3d-shader"
"$host-ar" rcs "$prefix/lib/libvkd3d-shader.a" ./*.o
cp "$vkd3d"/include/vkd3d_{shader,types}.h "$prefix/include/"
