// A page header without static state.
class GoodPage {
    static constexpr int margin = 4;
    static QString title();
};
