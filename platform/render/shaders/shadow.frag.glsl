// Depth only: nothing is written but the depth.
void main() {}
