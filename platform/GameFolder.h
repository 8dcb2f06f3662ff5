// The game's paths are relative (data/, option/, Option/, replay/); the
// executable makes the folder that holds it the working folder, as a
// double-click on the game would.
#pragma once

// Changes to the executable's folder; false when it cannot be found.
bool EnterGameFolder();
