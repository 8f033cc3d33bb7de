#pragma once
#include <string>
// Shows the error log in a window of the frame.
void ShowErrorList(const std::string& logFile);
