/*
 * Read-only view of an X.509 certificate. CefSSLInfo gives the serial number, validity period and
 * encoded forms, and describes both the certificate's holder and its signer with the same type,
 * CefSSLCertPrincipal.
 */
#ifndef CEF_INCLUDE_CEF_SSL_INFO_H_
#define CEF_INCLUDE_CEF_SSL_INFO_H_
#pragma once

#include <vector>

#include "include/cef_base.h"
#include "include/cef_values.h"

/*--cef(source=library)--*/
class CefSSLCertPrincipal : public virtual CefBase {
 public:
  virtual CefString GetDisplayName() = 0;
  virtual CefString GetCommonName() = 0;
  virtual CefString GetLocalityName() = 0;
  virtual CefString GetStateOrProvinceName() = 0;
  virtual CefString GetCountryName() = 0;
  // This and the next three fill a vector because a name may repeat an attribute: DC=example,
  // DC=com yields two domain components.
  virtual void GetStreetAddresses(std::vector<CefString>& addresses) = 0;
  virtual void GetOrganizationNames(std::vector<CefString>& names) = 0;
  virtual void GetOrganizationUnitNames(std::vector<CefString>& names) = 0;
  virtual void GetDomainComponents(std::vector<CefString>& components) = 0;
};

/*--cef(source=library)--*/
class CefSSLInfo : public virtual CefBase {
 public:
  virtual CefRefPtr<CefSSLCertPrincipal> GetSubject() = 0;
  virtual CefRefPtr<CefSSLCertPrincipal> GetIssuer() = 0;
  virtual CefRefPtr<CefBinaryValue> GetSerialNumber() = 0;
  virtual CefTime GetValidStart() = 0;
  virtual CefTime GetValidExpiry() = 0;
  // DER is the binary encoding; PEM is the same data as Base64 text between header and footer
  // lines.
  virtual CefRefPtr<CefBinaryValue> GetDEREncoded() = 0;
  virtual CefRefPtr<CefBinaryValue> GetPEMEncoded() = 0;
};

#endif  // CEF_INCLUDE_CEF_SSL_INFO_H_
