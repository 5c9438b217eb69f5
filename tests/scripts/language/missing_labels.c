// Labels that are never defined are named in one message, and nothing runs.
//@ status 1
//@ file tsmerr.txt has Label:b not found!Label:c not found!
//@ no-log main ran
void main() {
    diag("\nmain ran");
    goto c;
    goto b;
}
