// Gives the loader test a C-named symbol: 20 yields 41.
extern "C" __attribute__((visibility("default"))) int kivo_test_answer(int x)
{
    return x * 2 + 1;
}
