# Sourced by the sanitizer builds (fuzz.sh, tsan.sh). When there is a main tree, brings its
# build-time generators up to date and sets `generators` to the CMake option that makes the
# sanitizer tree run them instead of building its own; otherwise leaves it empty.
generators=()
if [ -f build/build.ninja ]; then
    cmake --build build --target halvexa_artwork halvexa_wavebank
    generators=(-DHALVEXA_GENERATORS_FROM="$(pwd)/build")
fi
