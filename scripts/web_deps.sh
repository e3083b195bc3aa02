#!/usr/bin/env bash
# Builds the libraries of the web build (WebAssembly) into build-web/prefix.
#
# Emscripten's own ports cannot download here, so every library comes from Debian's source
# packages, fetched through a private deb-src list under build-web/apt (the system's apt
# configuration is left alone), and is built statically with emscripten. Header-only libraries
# are copied from the host, so the web build never needs the host's /usr/include.
#
# Each library is keyed on its source package's version, the emscripten version and its build
# recipe below; it is rebuilt only when one of them changes. Says nothing when all is current.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web=$root/build-web
apt_dir=$web/apt
src_dir=$web/src
obj_dir=$web/obj
log_dir=$web/logs
prefix=$web/prefix
stamps=$prefix/.stamps
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs

packages=(
  emscripten dpkg-dev xz-utils chromium cmake make build-essential tcl
  libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev
)

say() { echo "web-deps: $*"; }
fail() {
  echo "web-deps: $*" >&2
  exit 1
}

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  local sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# --- Debian source packages through a private deb-src list ---------------------------------

apt_opts=(
  -o "Dir::Etc::sourcelist=-" -o "Dir::Etc::sourceparts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)

# The machine's own Debian entries, turned into deb-src ones.
source_entries() {
  local f found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    grep -q 'debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f"
    echo
    found=1
  done
  ((found)) || fail "no Debian *.sources entry under /etc/apt/sources.list.d"
}

# Refreshes the private lists when they are missing, when the machine's entries changed, or
# when the machine's own lists were updated after ours.
update_source_lists() {
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local entries
  entries=$(source_entries)
  local stamp=$apt_dir/lists/.updated
  if [[ -f $stamp && -f $apt_dir/parts/debian-src.sources ]] &&
    [[ $(cat "$apt_dir/parts/debian-src.sources") == "$entries" ]] &&
    [[ -z $(find /var/lib/apt/lists -maxdepth 1 -name '*Release' -newer "$stamp" -print -quit) ]]; then
    return 0
  fi
  printf '%s\n' "$entries" >"$apt_dir/parts/debian-src.sources"
  if ! apt-get "${apt_opts[@]}" update -qq >"$log_dir/apt-update.log" 2>&1; then
    [[ -f $stamp ]] || fail "apt-get update of the private deb-src list failed (see $log_dir/apt-update.log)"
    say "could not refresh the deb-src lists (see $log_dir/apt-update.log); using the last ones"
  fi
  touch "$stamp"
}

declare -A version
# The versions apt-get source would fetch, read from the private lists (no download).
read_source_versions() {
  local uris dsc pkg
  uris=$(cd "$apt_dir" && apt-get "${apt_opts[@]}" source --print-uris "$@" 2>&1) ||
    fail "apt-get source --print-uris $* failed: $uris"
  while read -r dsc; do
    dsc=${dsc##*/}
    dsc=${dsc%.dsc\'}
    dsc=$(printf '%b' "${dsc//%/\\x}") # the URI is percent-encoded (+ is %2b)
    version[${dsc%%_*}]=${dsc#*_}
  done < <(grep -oE "'[^']+\.dsc'" <<<"$uris")
  for pkg in "$@"; do
    [[ -n ${version[$pkg]:-} ]] || fail "no source package $pkg in the private deb-src list"
  done
}

# Fetches and unpacks a source package into build-web/src/PKG/tree (once per version).
fetch_source() {
  local pkg=$1 dir=$src_dir/$1
  if [[ -f $dir/.version && $(cat "$dir/.version") == "${version[$pkg]}" && -d $dir/tree ]]; then
    return 0
  fi
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$pkg=${version[$pkg]}") >"$log_dir/fetch-$pkg.log" 2>&1 ||
    fail "apt-get source $pkg failed (see $log_dir/fetch-$pkg.log)"
  local tree
  tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  [[ -n $tree ]] || fail "apt-get source $pkg unpacked nothing"
  mv "$tree" "$dir/tree"
  find "$dir" -maxdepth 1 -type f -delete # the downloaded archives, now unpacked
  echo "${version[$pkg]}" >"$dir/.version"
}

# --- Building -------------------------------------------------------------------------------

# Removes what an earlier build of NAME installed, so a new version leaves no stale files.
uninstall() {
  local manifest=$obj_dir/$1/install_manifest.txt
  if [[ -f $manifest ]]; then
    xargs -d '\n' rm -f <"$manifest"
    # Folders left empty, deepest first (only those that held its files).
    xargs -d '\n' -n 1 dirname <"$manifest" | sort -ru |
      xargs -d '\n' rmdir --ignore-fail-on-non-empty 2>/dev/null || true
  fi
  rm -rf "${obj_dir:?}/$1"
}

cmake_configure() {
  local name=$1 source=$2
  shift 2
  uninstall "$name"
  emcmake cmake -S "$source" -B "$obj_dir/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
}

# Configures, builds and installs one CMake project with emscripten.
cmake_build() {
  cmake_configure "$@"
  cmake --build "$obj_dir/$1" -j "$jobs"
  cmake --install "$obj_dir/$1"
}

build_headers() {
  mkdir -p "$prefix/include"
  local d
  for d in glm nlohmann CLI stb; do
    [[ -d /usr/include/$d ]] || fail "/usr/include/$d is missing"
    rm -rf "${prefix:?}/include/$d"
    cp -a "/usr/include/$d" "$prefix/include/$d"
  done
}

build_sdl2() {
  cmake_build sdl2 "$src_dir/libsdl2/tree" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_build freetype "$src_dir/freetype/tree" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_build sdl2_ttf "$src_dir/libsdl2-ttf/tree" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
}

# Only the three libraries the game links (soft bodies and the rest are most of the build),
# installed by their own directories' install scripts into the usual include/bullet layout.
build_bullet() {
  local build=$obj_dir/bullet libs=(LinearMath BulletCollision BulletDynamics) lib
  cmake_configure bullet "$src_dir/bullet/tree" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON
  cmake --build "$build" -j "$jobs" --target "${libs[@]}"
  rm -rf "${prefix:?}/include/bullet"
  for lib in "${libs[@]}"; do cmake --install "$build/src/$lib"; done
  cp "$src_dir/bullet/tree/src/"bt{BulletCollision,BulletDynamics}Common.h "$prefix/include/bullet/"
  # The directories' install scripts keep no manifest: list what landed for uninstall.
  {
    find "$prefix/include/bullet" -type f
    for lib in "${libs[@]}"; do echo "$prefix/lib/lib$lib.a"; done
  } >"$build/install_manifest.txt"
}

build_recast() {
  cmake_build recast "$src_dir/recastnavigation/tree" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}

# The amalgamation is generated on the host (it needs tclsh and a host compiler), then
# compiled with emcc.
build_sqlite() {
  local build=$obj_dir/sqlite
  rm -rf "$build" && mkdir -p "$build/host"
  (cd "$build/host" && "$src_dir/sqlite3/tree/configure" --disable-tcl && make sqlite3.c)
  emcc -O2 -c "$build/host/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/host/sqlite3.h" "$build/host/sqlite3ext.h" "$prefix/include/"
}

# library name -> source package ("" for the header copies) and the libraries it builds on.
declare -A source_of=(
  [headers]="" [sdl2]=libsdl2 [freetype]=freetype [sdl2_ttf]=libsdl2-ttf
  [bullet]=bullet [recast]=recastnavigation [sqlite]=sqlite3
)
declare -A deps_of=([sdl2_ttf]="sdl2 freetype")

declare -A key
compute_key() {
  local lib=$1 pkg=${source_of[$1]} k d
  if [[ -n $pkg ]]; then
    k="$pkg ${version[$pkg]}"
  else
    k=$(dpkg-query -W -f='${Package} ${Version}\n' libglm-dev nlohmann-json3-dev libcli11-dev libstb-dev)
  fi
  k+=$'\n'"$emcc_version"$'\n'$(declare -f cmake_configure cmake_build "build_$lib" | sha1sum)
  for d in ${deps_of[$lib]:-}; do k+=$'\n'"${key[$d]}"; done
  key[$lib]=$k
}

is_current() { [[ -f $stamps/$1 && $(cat "$stamps/$1") == "${key[$1]}" ]]; }

# Builds one library unless it is current; one line with its time when built.
build_one() {
  local lib=$1
  is_current "$lib" && return 0
  rm -f "$stamps/$lib"
  local start=$SECONDS
  # In the background, so that set -e holds inside the recipe.
  local rc=0
  ("build_$lib") >"$log_dir/$lib.log" 2>&1 &
  wait $! || rc=$?
  if ((rc != 0)); then
    tail -n 30 "$log_dir/$lib.log" >&2
    fail "building $lib failed (full log: $log_dir/$lib.log)"
  fi
  mkdir -p "$stamps"
  printf '%s\n' "${key[$lib]}" >"$stamps/$lib"
  local pkg=${source_of[$lib]}
  say "built $lib${pkg:+ ${version[$pkg]}} in $((SECONDS - start)) s"
}

# Runs libraries in order, in the background; its pid lands in lane_pid.
lane() {
  (
    local lib
    for lib in "$@"; do build_one "$lib"; done
  ) &
  lane_pid=$!
}

main() {
  # One run at a time (a build and the test suite may both ask): the next waits, then finds
  # the libraries current.
  mkdir -p "$web"
  exec 9>"$web/.web_deps.lock"
  if ! flock -n 9; then
    say "waiting for another run to finish"
    flock 9
  fi
  install_packages
  command -v emcc >/dev/null || fail "emcc not found after installing emscripten"
  mkdir -p "$log_dir" "$src_dir" "$obj_dir"
  emcc_version=$(emcc --version | head -1)

  update_source_lists
  local lib pkg all=(headers sdl2 freetype sqlite recast bullet sdl2_ttf)
  local wanted=()
  for pkg in "${source_of[@]}"; do [[ -n $pkg ]] && wanted+=("$pkg"); done
  read_source_versions "${wanted[@]}"
  local todo=()
  for lib in "${all[@]}"; do
    compute_key "$lib"
    is_current "$lib" || todo+=("$lib")
  done
  ((${#todo[@]} == 0)) && return 0

  local start=$SECONDS
  for lib in "${todo[@]}"; do
    pkg=${source_of[$lib]}
    [[ -n $pkg ]] && fetch_source "$pkg"
  done
  # SDL2's configure runs its probes one at a time: the other libraries build beside it.
  local lane_pid sdl_pid other_pid ok=1
  lane sdl2
  sdl_pid=$lane_pid
  lane headers freetype sqlite recast bullet
  other_pid=$lane_pid
  wait "$sdl_pid" || ok=0
  wait "$other_pid" || ok=0
  ((ok)) || exit 1
  build_one sdl2_ttf
  say "prefix $prefix ready in $((SECONDS - start)) s"
}

main "$@"
