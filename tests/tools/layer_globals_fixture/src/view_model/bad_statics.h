// Class state kept in static data members: two reported, the constants and functions not.
class BadStatics {
public:
    static bool picking;
    static inline int count = 0;
    static constexpr int limit = 3;
    static const QString name;
    static inline const QString key = QStringLiteral("k");
    static int compute();
    static void reset() { }
};
