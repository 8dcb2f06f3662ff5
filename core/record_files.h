// The record and binding files under option/ and Option/.
#pragma once

void ReadRecordFiles();       // high scores, stage-select limits, clear records
void ReadRotationFile();      // option/rota.dat into WeaponChoice.rotation
void ReadBindingFiles();      // Option/confKey0..6.dat, Option/confPad0..1.dat
void WriteBindingFiles();
void WriteHighScoreFile(int difficulty);
