#pragma once
// Whether the processor and the system let the program use the wider vector instructions
// some loops have a second version for. Asked on first use and kept: the question costs a
// few CPUID instructions, which a virtual machine traps, so a run that never takes such a
// loop never asks (a compiler's own check would ask for every feature at every start).
bool CpuHasAvx();
bool CpuHasAvx2();
