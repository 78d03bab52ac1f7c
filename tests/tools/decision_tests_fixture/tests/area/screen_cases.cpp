// Empty test cases, plain and parameterised, one declared across two lines.
TEST_F(ScreenTest, Shows) {}
TEST_F(ResizeTest, LaysOutAtOnce) {}
TEST_F(ResizeTest,
       KeepsTheHeader) {}
TEST_P(ParamTest, EachCase) {}
