#pragma once
// Hands the column order and the go-to-set dialog to pages 4 and 5
// (SetSetPageDialogs); the main window calls it when it is built.
void InstallSetPageDialogs();
