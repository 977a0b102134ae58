#!/bin/bash
# Usage: scripts/arm64.sh
# Cross-builds every deliverable into build/arm64/bin, then runs the tests of the libraries without a window
# under qemu: on a processor with the SM3 and SM4 instructions and on one without.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

sysroot=$PWD/build/arm64-sysroot
labels='^(cipherkit|wirehub|patchcore|quibop)$'
# The emulated namespace has one user only, and qemu 7.2 lacks the clone flag with which Qt starts a program.
beyond_emulation='OtherUser|SurvivesARestartOfTheProgram|ProgramsAndLibrariesReport'

# Unpacks the project's library packages for arm64, without touching this machine's package database.
make_sysroot() {
  local state=$PWD/build/arm64-packages package link tool
  local apt=(apt-get -q -o APT::Architecture=arm64 -o APT::Architectures::=arm64 -o APT::Sandbox::User="$(id -un)"
    -o Dir::State="$state" -o Dir::State::status="$state/status" -o Dir::Cache="$state")
  mkdir -p "$state"/{lists,archives}/partial "$sysroot"
  touch "$state/status"
  "${apt[@]}" update || fail "could not fetch the arm64 package index"
  "${apt[@]}" install -y --download-only --no-install-recommends libstdc++-12-dev $(grep -e '-dev$' packages.txt) ||
    fail "could not download the arm64 packages"
  for package in "$state"/archives/*.deb; do dpkg-deb -x "$package" "$sysroot"; done

  find "$sysroot" -type l -lname '/*' | while read -r link; do ln -sfn "$sysroot$(readlink "$link")" "$link"; done
  # Qt's code generators run here, not on the target.
  for tool in moc rcc uic; do ln -sf "/usr/lib/qt5/bin/$tool" "$sysroot/usr/lib/qt5/bin/$tool"; done
  cp packages.txt "$sysroot/packages.txt"
}

# The tests start further arm64 programs, so the kernel itself must hand those to qemu. Unless it already does
# (package qemu-user-binfmt), a private namespace gets the rule; that needs Linux 6.7.
with_emulation() {
  if build/arm64/tests/base_tests --gtest_list_tests &> /dev/null; then
    "$@"
    return
  fi
  local header='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
  local mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  unshare --user --map-root-user --mount bash -c \
    'mount -t binfmt_misc none /proc/sys/fs/binfmt_misc && echo "$0" > /proc/sys/fs/binfmt_misc/register && "$@"' \
    ":arm64:M::$header:$mask:$(command -v qemu-aarch64):" "$@"
}

install_packages packages.txt
install_packages packages-arm64.txt
cmp -s packages.txt "$sysroot/packages.txt" || make_sysroot

only='' build arm64 product
only='cipherkit;wirehub;patchcore;quibop' build arm64

export QEMU_LD_PREFIX=$sysroot
for processor in max cortex-a72; do
  echo "== $processor"
  QEMU_CPU=$processor with_emulation ctest --preset arm64 --parallel "$((($(nproc) + 1) / 2))" \
    -L "$labels" -E "$beyond_emulation" || fail "tests failed on $processor"
done
