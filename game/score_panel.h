// The score panel and the continue prompt, drawn over the finished frame.
#pragma once

void DrawScorePanel();
void ShowContinuePrompt();
