// The sprite sheets and the picture tables cut from them.
#pragma once

void LoadCommonGraphics();    // the start-up loading block, after SetTransColor
void LoadStageGraphics(int stage);
void FreeStageGraphics();
