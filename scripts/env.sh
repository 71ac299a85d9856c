# Shared settings of the build scripts; sourced, not run.
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${VELMORA_BUILD_DIR:-$REPO_ROOT/build}"
JOBS="${VELMORA_JOBS:-$(nproc)}"

# A clone in another folder hits the compiler cache only when paths are
# taken relative to a common parent and the build folder is inside the tree.
export CCACHE_BASEDIR="$(dirname "$REPO_ROOT")"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# Precompiled headers are cached only with these (the build's compiler
# launcher sets them too, for builds started by hand).
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

velmora_configure() {
  local dir="$1"; shift
  cmake -S "$REPO_ROOT" -B "$dir" -G Ninja "$@"
}
