// Two empty test cases that belong to one suite.
TEST(StoreTest, KeepsTheFile) {}
TEST(StoreTest, OnlyHere) {}
