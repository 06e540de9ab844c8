// Runs a program one step at a time where it names a path: stopped (by
// ptrace) before each system call that names a path holding marker, so that
// a test may change the file system exactly between two of its steps, as
// another user renaming entries at the worst moment would.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs argv (argv[0] a path) with standard error to the file errors; before
// each system call whose path (made whole from the folder its descriptor
// or the current folder names) holds marker, step(n, path) is called: n
// counts those calls from 0. The exit status; -1 when it did not exit, or
// could not be run; -2 where system calls cannot be stepped (no ptrace, or
// another architecture than x86-64).
int RunSteppingPaths(const std::vector<std::string>& argv, const std::string& marker, const std::string& errors,
                     const std::function<void(int n, const std::string& path)>& step);
