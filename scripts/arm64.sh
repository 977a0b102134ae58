#!/bin/bash
# Usage: scripts/arm64.sh
# Cross-builds every deliverable into build/arm64/bin, then runs under qemu the tests of the libraries without a
# window, on a processor with the SM3 and SM4 instructions and on one without; then, on the one without, the
# tests of the meeting libraries (sound included, against this machine's PulseAudio program), a meeting and a
# call without a display, and the tour of all eleven libraries.
#
# Left out: the tests of the telemetry, device-management and launcher libraries and the other scenarios of the
# stand-in host, which have not been tried under emulation; camera capture through V4L2, for which this machine
# has no video device; the benchmarks, as emulated speed says nothing of a processor's, and for like reasons the
# tests that watch the screen for pictures of a few hundredths of a second or a process's memory given back.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prepare.sh

sysroot=$PWD/build/arm64-sysroot
labels='^(base|cipherkit|wirehub|patchcore|quibop)$'
meeting_labels='^(engine|rtcsdk|meeting|sound)$'
# qemu 7.2 lacks the clone flag with which Qt starts a program, and /proc shows the emulator's own system calls,
# which the test that waits for threads to sleep on the request queue reads; its emulated child of a fork of a
# threaded program fails its own assertions as soon as it starts a thread. (A test that needs a second user
# skips by itself where the namespace maps none.)
beyond_emulation=(
  patchcore.CommandLine.AQuotedValueSurvivesARestartOfTheProgram
  patchcore.System.ProgramsAndLibrariesReportWhetherTheyCouldBeUsed
  cipherkit.InnerEvents.InnerEventsAreServedWhileAHostThreadSleepsOnTheRequestQueue
  cipherkit.ForkedChild.StartsTheLibraryAnewAndWorksAsANewProcess
  cipherkit.ForkedChild.ForksAmidCallsGiveChildrenThatStartTheLibrary
  cipherkit.ForkedChild.ThatNeverStartsTheLibraryStillHandsItsLinesToTheLogCallback
  cipherkit.ForkedChild.ThatForksWhileACallbackForksFindsTheDeviceWhole
  cipherkit.Of/SharedStore.KeepsTheKeyVersionsOfBothProcesses/AForkedChild
  cipherkit.Of/SharedStore.ADestroyInOneProcessEndsTheDeviceInTheOther/AForkedChild
  cipherkit.Of/SharedStore.ARequestToTheCentreLearnsADestroyElsewhereAtOnce/AForkedChild
  cipherkit.Of/DeviceChangedElsewhere.ANewDeviceNumberLosesNoKeyOfEither/AForkedChild
  cipherkit.Of/DeviceChangedElsewhere.ANewDeviceNumberLosesNoKeyOfEither/AForkedChildThatChanges
  cipherkit.Of/DeviceChangedElsewhere.TheFirstCallAfterANewDeviceElsewhereServes/AForkedChild
  cipherkit.Of/DeviceChangedElsewhere.TheFirstCallAfterANewDeviceElsewhereServes/AForkedChildThatChanges
  cipherkit.Of/DeviceChangedElsewhere.AnActivationAfterAResetLosesNoKey/AForkedChild
  cipherkit.Of/DeviceChangedElsewhere.AnActivationAfterAResetLosesNoKey/AForkedChildThatChanges
  cipherkit.Of/DeviceChangedElsewhere.ChannelsOpenedInTurnServeBoth/AForkedChild
  cipherkit.Of/DeviceChangedElsewhere.ChannelsOpenedInTurnServeBoth/AForkedChildThatChanges
  wirehub.ForkedChild.EndsTheCallsOfWhatItInheritedAndServesWhatItMakes
  wirehub.ForkedChild.ForksAmidBusyThreadsGiveChildrenThatWork
)
# What these measure the emulator skews: the tests that read the screen for pictures of 35 ms fail by themselves
# where their captures come further apart, as emulated ones do (70-80 ms seen), and qemu's user mode keeps the pages
# of a shrinking heap resident, so that memory given back counts as kept.
unmeasurable_under_emulation=(
  engine.Call.AStoppedShareGivesItsMemoryBackOnBothEnds
  meeting.TilePicturesTest.AColleaguesCameraThatGoesOffShowsThePortraitAndNoBlack
  meeting.TilePicturesTest.TheSpeakersCameraThatGoesOffShowsThePortraitAndNoBlack
  meeting.CallPictures.TheCallerSeesThePortraitUntilThePeersFirstPicture
  meeting.CallPictures.TheCalleeSeesThePortraitUntilThePeersFirstPicture
  meeting.CallPictures.ACameraThatComesBackShowsThePortraitUntilItsFirstPicture
  meeting.CallPictures.TheUsersOwnCameraComingOnShowsThePortraitUntilItsFirstPicture
  meeting.CallPictures.TheUsersOwnCameraComingOnShowsThePortraitUntilItsFirstPictureUnderAWindowManager
  meeting.CallCameras.ACameraGoingOffShowsThePortraitAndNeverBlack
  meeting.CallCameras.ACameraGoingOffShowsThePortraitAndNeverBlackUnderAWindowManager
  meeting.CallAnswers.TheCallersOwnCameraStaysAsLongAsTheCallingWindow
  meeting.CallAnswers.TheCallersOwnCameraStaysAsLongAsTheCallingWindowUnderAWindowManager
  meeting.CallAnswers.TheCalleesAnswerKeepsTheCallAndTheUsersPortraitOnTheScreen
  meeting.CallAnswers.ThePeersAnswerKeepsTheCallAndTheUsersPortraitOnTheScreen
  meeting.CallAnswers.TheCalleesAnswerKeepsTheCallAndTheUsersPortraitOnTheScreenUnderAWindowManager
  meeting.CallAnswers.ThePeersAnswerKeepsTheCallAndTheUsersPortraitOnTheScreenUnderAWindowManager
  meeting.CallFailures.TheFailedCallDialogTakesTheCallingWindowsPlace
  meeting.CallFailures.TheFailedCallDialogTakesTheCallingWindowsPlaceUnderAWindowManager
)

# The library packages and the plug-ins that the meeting loads at run time: GStreamer's elements, libnice's and
# Qt's multimedia back ends.
sysroot_packages() {
  echo libstdc++-12-dev
  grep -e '-dev$' -e '^gstreamer1.0-' -e '-plugins$' packages.txt
}

# Unpacks them for arm64, without touching this machine's package database.
make_sysroot() {
  local state=$PWD/build/arm64-packages package link tool
  local apt=(apt-get -q -o APT::Architecture=arm64 -o APT::Architectures::=arm64 -o APT::Sandbox::User="$(id -un)"
    -o Dir::State="$state" -o Dir::State::status="$state/status" -o Dir::Cache="$state")
  mkdir -p "$state"/{lists,archives}/partial "$sysroot"
  touch "$state/status"
  "${apt[@]}" update || fail "could not fetch the arm64 package index"
  "${apt[@]}" install -y --download-only --no-install-recommends $(sysroot_packages) ||
    fail "could not download the arm64 packages"
  for package in "$state"/archives/*.deb; do dpkg-deb -x "$package" "$sysroot"; done

  find "$sysroot" -type l -lname '/*' | while read -r link; do ln -sfn "$sysroot$(readlink "$link")" "$link"; done
  # Qt's code generators run here, not on the target.
  for tool in moc rcc uic; do ln -sf "/usr/lib/qt5/bin/$tool" "$sysroot/usr/lib/qt5/bin/$tool"; done
  sysroot_packages > "$sysroot/packages"
}

# The tests start further arm64 programs, so the kernel itself must hand those to qemu. Unless it already does
# (package qemu-user-binfmt), a private namespace gets the rule; that needs Linux 6.7. It gets a network of its
# own too, so that the other programs of this machine take none of the tests' ports and add nothing to the
# connection tables that the bus reads, which is slow under emulation.
with_emulation() {
  if build/arm64/tests/base_tests --gtest_list_tests &> /dev/null; then
    "$@"
    return
  fi
  local header='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
  local mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  unshare --user --map-root-user --mount --net bash -c \
    'mount -t binfmt_misc none /proc/sys/fs/binfmt_misc && echo "$0" > /proc/sys/fs/binfmt_misc/register &&
      ip link set lo up && "$@"' \
    ":arm64:M::$header:$mask:$(command -v qemu-aarch64):" "$@"
}

install_packages packages.txt
install_packages packages-arm64.txt
cmp -s <(sysroot_packages) "$sysroot/packages" || make_sysroot

only='' build arm64 product
only='cipherkit;wirehub;patchcore;quibop;engine;rtcsdk;meeting;sound' build arm64

export QEMU_LD_PREFIX=$sysroot
# Under qemu, Qt finds its plug-ins in the sysroot only when told where they lie.
export QT_PLUGIN_PATH=$sysroot/usr/lib/aarch64-linux-gnu/qt5/plugins
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$((($(nproc) + 1) / 2))}
# Names that match no test any more would leave nothing out unnoticed. -FA leaves out the fixtures, which ctest
# adds to any selection.
excluding() {
  local -n names=$1
  local pattern="^($(join_by '|' "${names[@]}"))\$"
  (($(ctest --preset arm64 -N -FA '.*' -R "$pattern" | grep -c ' Test *#') == ${#names[@]})) ||
    fail "a test named in $1 is gone; mend the list"
  echo "$pattern"
}
left_out=$(excluding beyond_emulation)
unmeasurable=$(excluding unmeasurable_under_emulation)
for processor in max cortex-a72; do
  echo "== $processor"
  QEMU_CPU=$processor with_emulation ctest --preset arm64 -L "$labels" -E "$left_out" ||
    fail "tests failed on $processor"
done

echo "== the meeting libraries on cortex-a72"
export QEMU_CPU=cortex-a72
with_emulation ctest --preset arm64 -L "$meeting_labels" -E "$unmeasurable" || fail "the meeting libraries' tests failed"
# The demo is Python of this machine, which starts the arm64 launcher.
for show in '--headless' 'call --headless' 'tour'; do
  echo "== demo $show"
  with_emulation timeout 900 /usr/bin/python3 -B build/arm64/bin/demo $show || fail "the demo $show failed"
done
