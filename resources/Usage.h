#pragma once

// The short usage that --help, -h and /? show: switches, environment, files and exit status.
// Each OS has its own text, since the files and the environment differ.
const char* UsageText();
