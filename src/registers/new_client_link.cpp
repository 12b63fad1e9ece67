#include "registers/new_client_link.h"

NovoClienteVeiculo cadastraClienteDoVeiculo(QWidget*)
{
    return {};
}
