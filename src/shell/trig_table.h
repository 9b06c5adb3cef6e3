#pragma once
// Directions are 256ths of a turn: 0 points down (+y), 64 left, 128 up,
// 192 right.  Both functions read one table of 256 cosines and take the
// index modulo 256, negative indexes included.

namespace vantorix {

double Cos256(int index);
double Sin256(int index);

}  // namespace vantorix
