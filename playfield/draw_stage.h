// The one drawing pass of a stage frame.
#pragma once

void DrawStage();
