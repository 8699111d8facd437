# fish completion for zmsamples: its options and the sample models.
complete -c zmsamples -f
complete -c zmsamples -s h -l help -d 'print the help and exit'
complete -c zmsamples -l version -d 'print the version and exit'
complete -c zmsamples -s o -l output -x -a '(__fish_complete_directories)' -d 'the directory to write into'
complete -c zmsamples -l zm -d 'ready-made ZM objects instead'
complete -c zmsamples -l replace -d 'replace files that differ from the samples'
complete -c zmsamples -a 'torus sphere cube'
