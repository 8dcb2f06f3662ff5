// Frame end, input sampling, and the menu latch protocol.
#pragma once

#include <cstdint>

// Runs the sound cooldowns, pumps the window's messages, presents the frame,
// clears the next one and holds the frame to at least 17 ms. 0, or -1 once
// the window has been closed.
int EndFrame();

// Samples keyboard and pad into KeyHold / PadHold and returns the ActionFlags.
int ReadInput();
// ReadInput, and in normal play the byte is stored at ReplayBuffer[ReplayPosition].
int ReadAndRecordInput();
// The first held key of the configuration screen's fixed list, or 0.
int FirstHeldKey();

// Whether a bound key or pad bit is held; bindings outside 0..255 / 0..15 never are.
bool KeyHeld(int32_t code);
bool PadHeld(int32_t bit);

// The built-in bindings, also what the configuration screens' DEFAULT row
// restores: the A, D, W, S keys for LEFT, RIGHT, UP, DOWN, Z for SHOT, X for
// CHARGE, R for RESET; the pad's own direction bits and buttons 1 and 3.
void SetDefaultKeyBindings();
void SetDefaultPadBindings();

// Reads the input into CurrentInput and tells whether SHOT was pressed
// afresh: a SHOT held since the latch was last set does not count, so one
// held from play skips nothing.
bool ReadFreshShotPress();

// Menu latches: clears each latch whose action is not held in `flags`.
void ReleaseMenuLatches(int flags);
// Sets every latch from one sample (start-up).
void SampleMenuLatches(int flags);
