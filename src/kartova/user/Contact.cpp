#include "kartova/user/Contact.hpp"

#include "ui/core/Color.hpp"

#include <mutex>
#include <random>

namespace kartova {

Contact::Contact() { set("colorString", randomColorString()); }

std::string Contact::randomColorString() {
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto grey = ui::Color::lightGray();
    double r = 0, g = 0, b = 0;
    {
        std::lock_guard lock(mutex);
        r = unit(generator);
        g = unit(generator);
        b = unit(generator);
    }
    return ui::Color::rgba((r + grey.red) / 2, (g + grey.green) / 2, (b + grey.blue) / 2).toHex();
}

const db::ObjectSchema& Contact::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Contact")
                                          .string("phoneNumber").primaryKey()
                                          .string("firstName")
                                          .string("lastName")
                                          .optionalData("image")
                                          .string("avatarURL")
                                          .string("letters")
                                          .integer("cart2userId").defaultValue(-1)
                                          .integer("userStatus").defaultValue(3)
                                          .boolean("selected")
                                          .boolean("isKartovaUser")
                                          .string("externalId")
                                          .string("colorString")
                                          .build();
    return s;
}

}  // namespace kartova
