// The pictures of the two cut scenes and the drawing of their actors, shared
// by the scenes (frontend/intermission.cpp, frontend/ending.cpp) and their tests.
#pragma once

#include <cstdint>
#include <vector>

#include "core/records.h"

// --- the intermission ------------------------------------------------------------------
// Actor pictures by kind 1..14 and frame. Smoke and trail (kinds 3 and 7)
// run to frame 12 while they fade out: their tables hold an empty entry 12.
constexpr int IntermissionActorKinds = 15;  // kind 0 has none
constexpr int IntermissionActorFrames = 13;

struct IntermissionPictures {
  int32_t sky1 = 0, sky2 = 0, space = 0, stage7 = 0, chars = 0, chars2 = 0;  // sheets
  int32_t skyBack = 0, skyFront = 0;  // scene 1: behind the actors, and the band in front
  int32_t approachUpper = 0, approachLower = 0;  // scene 4's bands of the last stage's sky
  int32_t actors[IntermissionActorKinds][IntermissionActorFrames] = {};
  std::vector<int32_t> cuts;  // every cut once, for freeing
};

void LoadIntermissionPictures(IntermissionPictures& p);
void FreeIntermissionPictures(IntermissionPictures& p);
// 0 for a kind or frame without a picture.
int32_t IntermissionActorPicture(const IntermissionPictures& p, int kind, int frame);
// List A's drawing: its alpha (below 255 alpha-blended, below 0 as 0); kind 1
// at its fixed place, kind 10 flattened by its scale, the others turned and
// scaled at their screen positions.
void DrawSceneActor(const IntermissionPictures& p, const CutsceneActor* a);
// List B's: turned and scaled, in whatever blending is set.
void DrawFrontActor(const IntermissionPictures& p, const CutsceneActor* a);

// --- the ending ------------------------------------------------------------------------
constexpr int EndingImages = 16;    // by param 1..15
constexpr int EndingCaptions = 19;  // by param 1..18

struct EndingPictures {
  int32_t chars = 0, images1 = 0, images2 = 0, images3 = 0;  // sheets
  int32_t tile = 0;
  int32_t frames[21] = {};  // the panel frame by actor kind 15..20
  int32_t images[EndingImages] = {};
  int32_t captions[EndingCaptions] = {};
  int32_t closing = 0;
};

void LoadEndingPictures(EndingPictures& p);
void FreeEndingPictures(EndingPictures& p);
// The panel frame, then a framed panel's image or a caption's text, at the
// actor's screen position.
void DrawEndingActor(const EndingPictures& p, const CutsceneActor* a);

// --- watching a scene ------------------------------------------------------------------
enum class CutsceneId { Intermission, Ending };
// Called in every presented frame of a cut scene, right before its frame
// end, with its frame t and its actor lists (the intermission's scene and
// front lists; the ending's one list and null). Tests watch the scenes
// through it; the game sets none.
using CutsceneObserverFn = void (*)(CutsceneId scene, int t, const CutsceneActorList* actors,
                                    const CutsceneActorList* front);
extern CutsceneObserverFn CutsceneObserver;
