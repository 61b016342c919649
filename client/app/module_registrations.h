#pragma once
// Registers the window of every module this program has with the main
// window. Each window library offers a registration function; its call goes
// into module_registrations.cpp.
void registerModuleWindows();
