// address_list_view.cpp -- the view of an address field: its first few addresses and the count of the rest.
#include "text/views/address_list.h"
#include "text/views/field_views.h"

namespace {

// A long list is cut on its stored bytes, so that a comma an encoded name
// decodes to never splits it; the field is read whole for its count.
std::size_t ReadAddressList(std::string_view body, const FieldViewInput& input, char* note, std::size_t& end)
{
    AddressCut cut{0, 0};
    end = body.size();
    if (FindAddressCut(body, ShownAddressCount(input.display->listLength), cut) != 1) return 0;
    end = cut.end;
    return WriteAddressCount(cut.rest, input.display->countInEnglish, note);
}

}  // namespace

const FieldView kAddressListView{&DisplayOptions::shortLists, true, true, kAddressCountCapacity, nullptr, ReadAddressList,
                                 nullptr, nullptr};
