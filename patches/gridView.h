#ifndef TESSALINE_GRID_VIEW_H
#define TESSALINE_GRID_VIEW_H

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <vector>

// A countU × countV grid stored row after row in a std::vector: element (i, j) is
// i + j·countU. The view checks once, when it is made, that the vector holds the whole
// grid, and at() checks both indices against the counts, so that (countU, 0) is refused
// instead of reaching into the next row. Both throw std::out_of_range. A view of const T
// only reads; views are cheap to make and hold a pointer to the vector, which must outlive
// them and keep its size while they are used.
template <typename T> class TGridView {
public:
    using TElements = std::conditional_t<std::is_const_v<T>,
                                         const std::vector<std::remove_const_t<T>>, std::vector<T>>;

    TGridView(TElements& elements, std::size_t countU, std::size_t countV)
        : elements(&elements), countU(countU), countV(countV) {
        if (countU != 0 && countV > elements.size() / countU)
            throw std::out_of_range("TGridView: the vector is smaller than the grid");
    }

    std::size_t columns() const { return countU; }
    std::size_t rows() const { return countV; }
    std::size_t index(std::size_t i, std::size_t j) const { return i + j * countU; }
    T& at(std::size_t i, std::size_t j) const {
        if (i >= countU || j >= countV)
            throw std::out_of_range("TGridView: index outside the grid");
        return (*elements)[index(i, j)];
    }
    // The first element of row j, for loops that read a whole row after at() or the
    // constructor has checked it.
    T* row(std::size_t j) const { return &at(0, j); }

private:
    TElements* elements;
    std::size_t countU;
    std::size_t countV;
};

template <typename T> TGridView(std::vector<T>&, std::size_t, std::size_t) -> TGridView<T>;
template <typename T>
TGridView(const std::vector<T>&, std::size_t, std::size_t) -> TGridView<const T>;

#endif
