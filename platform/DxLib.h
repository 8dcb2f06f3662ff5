// Korven's platform layer: the window, drawing, pictures, sound and input
// calls the game is written against, implemented over SDL2 and SDL2_mixer.
// Nothing above platform/ includes SDL; everything goes through this file.
#pragma once

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Draw screens.
constexpr int DX_SCREEN_BACK = -2;
constexpr int DX_SCREEN_FRONT = -1;

// Blend modes (the game uses 0, 1 and 2).
constexpr int DX_BLENDMODE_NOBLEND = 0;
constexpr int DX_BLENDMODE_ALPHA = 1;
constexpr int DX_BLENDMODE_ADD = 2;

// Sound data types.
constexpr int DX_SOUNDDATATYPE_MEMNOPRESS = 0;  // decoded into memory at load
constexpr int DX_SOUNDDATATYPE_MEMPRESS = 2;    // kept compressed, decoded while playing

// Play types.
constexpr int DX_PLAYTYPE_NORMAL = 0;  // blocking; not used by the game
constexpr int DX_PLAYTYPE_BACK = 1;
constexpr int DX_PLAYTYPE_LOOP = 3;

constexpr int DX_MIDIMODE_MCI = 0;
constexpr int DX_MIDIMODE_DM = 1;

// Input devices.
constexpr int DX_INPUT_KEY_PAD1 = 0x1001;
constexpr int DX_INPUT_PAD1 = 0x0001;

// Pad bits as GetJoypadInputState reports them.
constexpr int PAD_INPUT_DOWN = 0x0001;
constexpr int PAD_INPUT_LEFT = 0x0002;
constexpr int PAD_INPUT_RIGHT = 0x0004;
constexpr int PAD_INPUT_UP = 0x0008;
constexpr int PAD_INPUT_1 = 0x0010;  // buttons 1..12 follow in bits 4..15

// DirectInput key codes used by the game by name (every code 0..255 is valid).
constexpr int KEY_INPUT_ESCAPE = 1;
constexpr int KEY_INPUT_RETURN = 28;
constexpr int KEY_INPUT_SPACE = 57;
constexpr int KEY_INPUT_UP = 200;
constexpr int KEY_INPUT_LEFT = 203;
constexpr int KEY_INPUT_RIGHT = 205;
constexpr int KEY_INPUT_DOWN = 208;

// --- system, window and frame ---------------------------------------------
int DxLib_Init();                       // 0, or -1 on failure
int DxLib_End();
int SetMainWindowText(const char* text);
int ChangeWindowMode(int windowed);     // TRUE: a window; default is full screen
int SetWindowSizeChangeEnableFlag(int enable, int fitScreen = TRUE);
int SetOutApplicationLogValidFlag(int flag);
int SetGraphMode(int width, int height, int colorBits, int refreshRate = 60);
int ProcessMessage();                   // 0, or -1 once the window was closed (for good)
int GetNowCount();                      // milliseconds; only differences matter
long long GetNowHiPerformanceCount();   // microseconds, 64-bit, monotonic
int WaitTimer(int milliseconds);        // sleeps
// The layer's own: sleeps until GetNowHiPerformanceCount reaches the deadline.
int WaitUntilHiPerformanceCount(long long deadline);
int ScreenFlip();
int SetDrawScreen(int screen);
int ClearDrawScreen();

// --- drawing ----------------------------------------------------------------
int SetDrawBlendMode(int mode, int param);
unsigned int GetColor(int r, int g, int b);
int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int fill);
int DrawCircle(int x, int y, int r, unsigned int color, int fill = TRUE);
int DrawGraph(int x, int y, int handle, int transFlag);
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transFlag,
                  int turnFlag = FALSE);
int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                  int handle, int transFlag);

// --- pictures -----------------------------------------------------------------
int SetTransColor(int r, int g, int b);
int LoadGraph(const char* fileName, int notUse3DFlag = FALSE);  // -1 on failure
int LoadDivGraph(const char* fileName, int allNum, int xNum, int yNum, int xSize, int ySize,
                 int* handleBuf, int notUse3DFlag = FALSE);     // 0, or -1 on failure
int DerivationGraph(int srcX, int srcY, int width, int height, int srcGraphHandle);
int DeleteGraph(int handle, int logOutFlag = FALSE);
int InitGraph(int logOutFlag = FALSE);
int GetGraphSize(int handle, int* width, int* height);

// --- sound --------------------------------------------------------------------
int SelectMidiMode(int mode);
int InitSoundMem(int logOutFlag = FALSE);
int SetCreateSoundDataType(int soundDataType);
int LoadSoundMem(const char* fileName, int bufferNum = 3, int unionHandle = -1);  // -1 on failure
int SetVolumeSoundMem(int volumePal, int soundHandle);  // 0..10000, hundredths of a dB
int PlaySoundMem(int soundHandle, int playType, int topPositionFlag = TRUE);
int StopSoundMem(int soundHandle);
int CheckSoundMem(int soundHandle);     // 1 while playing, 0 otherwise, -1 for a bad handle
int DeleteSoundMem(int soundHandle, int logOutFlag = FALSE);

// --- input --------------------------------------------------------------------
int GetHitKeyStateAll(char* keyStateBuf);  // 256 entries, 1 = down
int CheckHitKey(int keyCode);              // 1 = down
int GetJoypadInputState(int inputType);    // bit mask of the first pad

#include "platform/WinApi.h"
