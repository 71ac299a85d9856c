#!/usr/bin/env python3
"""Recomputes an OAuth 1.0a HMAC-SHA1 signature with oauthlib (RFC 5849).

Arguments: method, base URI, query string (as received, oauth_signature
included), consumer secret, token secret. Prints the base string on the
first line and the signature (Base64) on the second.
"""
import sys

from oauthlib.oauth1.rfc5849 import signature


def main():
    method, uri, query, consumer_secret, token_secret = sys.argv[1:6]
    params = signature.collect_parameters(uri_query=query, exclude_oauth_signature=True)
    normalized = signature.normalize_parameters(params)
    base = signature.signature_base_string(method, signature.base_string_uri(uri), normalized)
    print(base)
    print(signature.sign_hmac_sha1(base, consumer_secret, token_secret))


if __name__ == "__main__":
    main()
