#pragma once
// The one place that names every tool family of the program.

// Registers the handlers of every tool family (called once by the frame).
void RegisterAllCommands();
