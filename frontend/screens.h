// The screens before and after play.
#pragma once

void ShowLogos();
void PlayOpeningDemo();
void RunTitleMenu();
void ShowResultScreen();
void ShowNewEmblems();
void PlayIntermission();
void PlayEnding();
