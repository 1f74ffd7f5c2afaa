#!/bin/sh
# Builds the text-layer fuzz target: the engine compiled by g++ with Address- and
# UndefinedBehaviorSanitizer and trace-pc coverage, linked to the libFuzzer runtime
# of Debian's clang packages through coverage_shim.cpp (clang itself cannot build
# QPDF's headers against libstdc++ 12).
#   bench/fuzz/build_textlayer_fuzz.sh [output]   then   ./textlayer_fuzz -max_total_time=60 corpus/
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-textlayer_fuzz}
runtime=$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a | tail -n 1)
work=${FUZZ_WORK:-$(mktemp -d)}
mkdir -p "$work"
sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
flags="-std=c++20 -O1 -g $sanitizers -DPOINTERHOLDER_TRANSITION=4 -I$root \
  $(pkg-config --cflags libqpdf libpcre2-8 icu-uc icu-i18n openssl fmt spdlog)"
objects=""
for source in "$root"/bench/fuzz/textlayer_fuzz.cpp "$root"/engine/core/*.cpp "$root"/engine/model/*.cpp \
    "$root"/engine/textlayer/*.cpp "$root"/engine/textlayer/internal/*.cpp; do
  object="$work/$(echo "$source" | tr / _).o"
  [ "$object" -nt "$source" ] && { objects="$objects $object"; continue; }
  # shellcheck disable=SC2086
  g++ $flags -fsanitize-coverage=trace-pc -c "$source" -o "$object"
  objects="$objects $object"
done
# shellcheck disable=SC2086
g++ $flags -c "$root/bench/fuzz/coverage_shim.cpp" -o "$work/shim.o"
# The shim's __sanitizer_cov_trace_pc must win over the runtime's refusing one.
# shellcheck disable=SC2086
g++ $sanitizers -Wl,--allow-multiple-definition $objects "$work/shim.o" "$runtime" -o "$out" \
  $(pkg-config --libs libqpdf libpcre2-8 icu-uc icu-i18n openssl fmt spdlog) -lpthread
